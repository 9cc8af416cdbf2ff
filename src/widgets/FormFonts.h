#pragma once
// Fonts as the original platform's forms give them: a family that may be
// missing here and a height in pixels.

class QWidget;

// Points "Courier New" and "MS Sans Serif" to their nearest equivalents in
// Debian's fonts when the machine lacks them. Safe to call more than once.
void InstallFontSubstitutes();

// Gives every widget under Root that carries a "FontHeight" property (a
// negative number: the character height in pixels) that pixel size, so that
// the form looks the same whatever the screen's dots per inch.
void ApplyFontHeights(QWidget* Root);
