#pragma once
// Colour names of the stored layouts (clBtnFace, clWindowText, ...) and their values.
// A system colour's name stands for a reference to it (SystemColorRef), which follows
// the desktop's theme when painted (user/system_colors.h); the others are plain colours.
#include <optional>
#include <string>

#include "user/messages.h"
#include "user/system_colors.h"

// The colour a name stands for; nullopt for an unknown name. Compared ignoring case.
std::optional<COLORREF> ColorFromName(const std::string& name);
// The name of value, if it has one.
std::optional<std::string> ColorToName(COLORREF value);
