#pragma once
// The screen's metrics that the drawing assumes, on every platform: 96 dpi
// fonts and one device pixel per pixel. Called before the application
// object exists; a value already set in the environment wins.
void PinDisplayMetrics();
