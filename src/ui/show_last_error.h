// The system-error box of the plug-in manager. Main-thread-only.
#pragma once

// Shows the calling thread's last system error (errno) in a box with no
// owner: the system's text of the error, an "OK" button and the caption
// "Error" (translated), a blank and the code; then sets errno to 0.
void ShowLastError();
