#pragma once

#include <QString>

// What the web engine needs before the application object exists.
namespace EngineEnvironment {

// The environment variable that limits glibc's thread heaps.
inline constexpr char MallocArenaVariable[] = "MALLOC_ARENA_MAX";

// The engine needs the GPU switched off where there is none
// (the offscreen platform, machines without a render device). Also asks Qt to share OpenGL
// contexts, which Qt WebEngine requires. Limits glibc's thread heaps, in this process and the
// engine's helpers, so that memory freed by closed pages can be used again.
void Prepare();

// Chromium refuses its sandbox to root, and a browser never turns it off by itself: run as root
// without the person having switched it off (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox among
// QTWEBENGINE_CHROMIUM_FLAGS), this is the reason not to start, in words; empty otherwise.
QString RootWithoutSandboxRefusal();

// Whether a window can be shown at all: a display server, or a platform chosen explicitly.
bool HasDisplay();

} // namespace EngineEnvironment
