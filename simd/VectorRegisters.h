#pragma once

// Qt's QML library, which WebEngine brings into the process, leaves the upper halves of the
// AVX registers in use from its start-up on. While they are, every switch between our SSE code
// and the AVX code of libm and libc (sin, memcpy...) is slow on these machines: one contact's
// distance took 0.65 µs instead of 0.05. Long runs of such work start by clearing them; no
// value changes. Does nothing where there is no AVX.
void ClearUpperVectorRegisters();
