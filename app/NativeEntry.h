#pragma once
// How a host brings the game up. On a phone the Java glue calls the native entry point once per process start;
// the desktop program calls startGame, which does the same and then launches the application.

#include "app/StartOptions.h"
#include "bridge/JniTypes.h"

class GameApp;

extern "C" {
// Creates the application object (replacing and destroying any earlier one).
JNIEXPORT void pellomar_app_init(JNIEnv* env);
}

// The application object made by the entry point, or null before it ran.
GameApp* currentGameApp();

// Creates the application for `start`, hooks the director's background and foreground callbacks to it and
// launches it (the view's frame size must be set on the director first). Returns the application.
GameApp* startGame(const StartOptions& start);
