#pragma once

// The list columns of Qt's own file dialog are sized for English texts and
// cut the German ones ("Änderungsdatum", the type "Verzeichnis") once the
// theme's padding is added: widen them to their texts.

class QFileDialog;

// Widens the size, type and date columns of the dialog's detail view so that
// their headers and the usual values show whole; does nothing to a native
// dialog.
void FitFileDialogColumns(QFileDialog *dialog);
