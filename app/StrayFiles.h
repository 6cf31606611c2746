#pragma once

// Before QApplication is made: keeps the graphics drivers, Qt's shader cache and the file
// dialogs' history out of the user's folders, so that a run leaves nothing behind that the user
// did not ask for. docs/FILES-WRITTEN.md lists what is still written, and why.
void PreventStrayFiles();
