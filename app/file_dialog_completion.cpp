#include "app/file_dialog_completion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

void CloseCompletionWithDialog(QFileDialog *dialog)
{
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        // The completer may be replaced while the dialog runs: look them up
        // each time.
        for (QCompleter *completer : dialog->findChildren<QCompleter *>())
            if (QAbstractItemView *popup = completer->popup(); popup && popup->isVisible())
                popup->hide();
    });
}
