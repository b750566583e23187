#pragma once
// The screen's metrics that the drawing assumes, on every platform: 96 dpi
// fonts and one device pixel per pixel. Called before the application
// object exists; a value already set in the environment wins.
void PinDisplayMetrics();

// The program's widget style, set once the application object exists:
// Fusion (standing in for the instrument's "sgi" style), but a tab widget
// draws no light pane and no light tabs of its own, so that a setup form
// shows the main window's background through its pages and tab bar; the
// tabs are as narrow as their captions allow, in a smaller size, so that a
// form's whole tab row fits its width.
void UseDisplayStyle();
