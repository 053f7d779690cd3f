#pragma once

// What the web engine needs before the application object exists.
namespace EngineEnvironment {

// Chromium refuses its sandbox to root, and needs the GPU switched off where there is none
// (the offscreen platform, machines without a render device). Also asks Qt to share OpenGL
// contexts, which Qt WebEngine requires.
void Prepare();

// Whether a window can be shown at all: a display server, or a platform chosen explicitly.
bool HasDisplay();

} // namespace EngineEnvironment
