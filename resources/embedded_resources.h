#pragma once
// Files built into the program (see vextal_embed in embed.cmake); the bytes are exactly
// the files' contents and live for the whole program.
#include <span>

std::span<const unsigned char> EmbeddedBanner(); // banner.jpg: the title banner, JPEG
std::span<const unsigned char> EmbeddedIcon();   // vextal.png: the application icon
// The same icon rendered from vextal.svg at build time, for the desktop's window icon at
// the sizes it shows beside 32 x 32 (PNG, full colour).
std::span<const unsigned char> EmbeddedIcon16();
std::span<const unsigned char> EmbeddedIcon48();
std::span<const unsigned char> EmbeddedIcon64();
std::span<const unsigned char> EmbeddedIcon128();
