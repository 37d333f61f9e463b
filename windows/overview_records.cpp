/*
 * Shows records as a two-level tree: a group for all events, one for each year, and the reached
 * records below them. SetRecords rebuilds the tree, and AddRecords stores event and stretch as
 * item data on each record row. Activating such a row reads the data back and emits StretchChosen,
 * so the records object isn't needed after SetRecords returns.
 */
#include "windows/overview_records.h"

#include "db/time_in_zone.h"
#include "export/records.h"

#include <QHeaderView>
#include <QLocale>

TOverviewRecords::TOverviewRecords(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("Records"));
    setHeaderLabels({QStringLiteral("Bestwert"), QStringLiteral("Wert"), QStringLiteral("Ereignis"),
                     QStringLiteral("ab")});
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item, int) {
        // Group rows carry no EventRole, so activating one chooses nothing.
        if (item == nullptr || !item->data(0, EventRole).isValid())
            return;
        emit StretchChosen(item->data(0, EventRole).toInt(), item->data(0, FromRole).toLongLong(),
                           item->data(0, ToRole).toLongLong());
    });
}

namespace {

void AddRecords(QTreeWidgetItem *parent, const TRecordSet &set, const TRecords &records)
{
    const QLocale locale;
    for (int m = 0; m < RecordMeasureCount; ++m) {
        const TRecord &r = set[size_t(m)];
        // Measures without a record get no row, so a group may have fewer rows than there are
        // measures.
        if (!r.Reached)
            continue;
        // For a distance the record's value is a time, otherwise a heart rate.
        const TRecordMeasureInfo &info = RecordMeasure(m);
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, QString::fromUtf8(info.Label));
        // As the window writes times and heart rates.
        item->setText(1, info.Distance ? FormatZoneTime(r.Value, locale) : locale.toString(r.Value) + QStringLiteral(" /min"));
        // Events are numbered from 1 on screen but from 0 in EventRole: event 0 reads "1 (...)".
        item->setText(2, QStringLiteral("%1 (%2)").arg(locale.toString(r.Event + 1), records.Caption(r.Event)));
        item->setText(3, FormatZoneTime(records.Offset(r), locale));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, TOverviewRecords::EventRole, r.Event);
        item->setData(0, TOverviewRecords::FromRole, r.From);
        item->setData(0, TOverviewRecords::ToRole, r.To);
        item->setToolTip(0, QStringLiteral("Doppelklick zeigt den Abschnitt im Diagramm."));
    }
}

} // namespace

void TOverviewRecords::SetRecords(const TRecords *records)
{
    // Clearing comes first, so null or empty records leave an empty tree; it also deletes the old
    // items, which the tree owns.
    clear();
    if (records == nullptr || records->EventCount() == 0)
        return;
    auto *all = new QTreeWidgetItem(this, {QStringLiteral("Alle Ereignisse")});
    AddRecords(all, records->AllTime(), *records);
    for (const TRecords::TYear &year : records->Years()) {
        auto *item = new QTreeWidgetItem(this, {QString::number(year.Year)});
        AddRecords(item, year.Best, *records);
    }
    // Only this group starts open; the years stay folded.
    all->setExpanded(true);
}
