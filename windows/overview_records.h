#pragma once

// The overview's view "Bestwerte": the records of all events and of each
// year (highest average heart rate over 1 to 60 minutes, fastest 1 km to
// half marathon), as `hartlyn-export bests` finds them. A double-click (or
// Enter) on one chooses its event and its stretch.

#include <QTreeWidget>

class TRecords;

class TOverviewRecords : public QTreeWidget
{
    Q_OBJECT
public:
    // Item data: the record's event (from 0) and its stretch in whole
    // seconds since 1970 (UTC).
    static constexpr int EventRole = Qt::UserRole;
    static constexpr int FromRole = Qt::UserRole + 1;
    static constexpr int ToRole = Qt::UserRole + 2;

    explicit TOverviewRecords(QWidget *parent = nullptr);
    void SetRecords(const TRecords *records);

signals:
    void StretchChosen(int event, qint64 from, qint64 to);
};
