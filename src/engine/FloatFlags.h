#pragma once

namespace kvor {

// The floating-point exception flags, read and changed straight in the status registers where
// the processor is known (x87 and SSE on x86), so that a test costs a few instructions on every
// system: some C libraries probe the processor on each fetestexcept call. Flags use the FE_*
// values of <cfenv>; a flag counts as raised when either unit holds it.
int RaisedFloatFlags(int flags);
void ClearFloatFlags(int flags);
// Leaves exactly `raised` raised among `flags`.
void SetFloatFlags(int flags, int raised);

} // namespace kvor
