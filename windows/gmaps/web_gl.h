#pragma once

// The web engine of the map window draws with OpenGL contexts that share
// their objects with one global context. Left alone, the web engine creates
// that context as the application object starts, and on X that loads the
// GL driver into every run of the program, also the runs that never open
// the map (Mesa's software driver with LLVM: some 55 MB resident). The
// program therefore puts a global context in place before the application
// object exists and creates it only when the first map window is made.

namespace gmaps {

// Before the application object exists: contexts are to share with the
// global one, which is put in place but not created.
void DeferWebEngineGl();
// Before the first web view: creates the global context put in place by
// DeferWebEngineGl (once; nothing else without it).
void PrepareWebEngineGl();

} // namespace gmaps
