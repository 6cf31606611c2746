#pragma once

// Chromium refuses to start as root unless its sandbox is off; only then is it turned off.
void PrepareChromiumFlags();
