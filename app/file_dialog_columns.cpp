#include "app/file_dialog_columns.h"

#include <QStyle>
#include <algorithm>
#include <iterator>
#include <QDateTime>
#include <QFileDialog>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

void FitFileDialogColumns(QFileDialog *dialog)
{
    auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (tree == nullptr || tree->model() == nullptr)
        return;
    QHeaderView *header = tree->header();
    header->ensurePolished();
    tree->ensurePolished();
    const QFontMetrics metrics(tree->font());
    // Values as the model shows them: a size, the type of a folder, a date
    // with time in the user's locale.
    const QString samples[] = {
        QString(),
        QLocale().formattedDataSize(999999, 2) + QStringLiteral("  "),
        QCoreApplication::translate("QAbstractFileIconProvider", "Folder") + QStringLiteral("  "),
        QLocale().toString(QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59)), QLocale::ShortFormat),
    };
    // Room for the cell's margins and the sort indicator.
    const int margin = 2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 12;
    for (int i = 1; i < header->count() && i < int(std::size(samples)); ++i) {
        const int wanted = std::max(header->sectionSizeHint(i), metrics.horizontalAdvance(samples[i]) + margin);
        if (header->sectionSize(i) < wanted)
            header->resizeSection(i, wanted);
    }
}
