#pragma once

// Suspends a record table's notices to attached controls for the life of the
// guard; resumes them however the scope is left.

#include "db/record_table.h"

class TControlsGuard
{
public:
    explicit TControlsGuard(TRecordTable *table) : FTable(table)
    {
        if (FTable)
            FTable->DisableControls();
    }
    ~TControlsGuard()
    {
        if (FTable)
            FTable->EnableControls();
    }
    TControlsGuard(const TControlsGuard &) = delete;
    TControlsGuard &operator=(const TControlsGuard &) = delete;

private:
    TRecordTable *FTable;
};
