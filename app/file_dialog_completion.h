#pragma once

// Qt's own file dialog completes a typed path in a popup of its own. When
// the dialog closes while the popup shows, the popup stays on screen over
// the window and takes the next click: it closes with the dialog.

class QFileDialog;

// Hides the dialog's completion popups whenever the dialog closes (accepted,
// rejected or hidden); does nothing to a native dialog.
void CloseCompletionWithDialog(QFileDialog *dialog);
