#pragma once
// The named-regions file beside a description file (FILE.names), in the form-file syntax
// of stored forms, so that a description reader never sees it and a person can read it:
//
//   object NamedRegions: TNamedRegions
//     object Logo: TNamedRegion
//       Region = 'E0,0,40,20'
//       Width = 40
//     end
//     object Mask: TNamedRegion
//       Picture = 'mask.png'
//     end
//   end
//
// One object per named region, in order; its object name is the region's name (so names
// are identifiers, as the names of the external-region components on a form are). A
// region has either Region (its description, lines joined by CR LF) or Picture (a path,
// relative to the file's folder unless absolute); Width and Height are written only when
// given (not -1).
#include <string>
#include <string_view>

#include "named_regions.h"

// Throws ENamedRegionError for a list this format cannot hold: a name that is no
// identifier ("Named region name my logo is not an identifier") or one used twice
// ("Named region name LOGO is used twice").
std::string writeNamedRegions(const NamedRegions& regions);
// Throws EFormFileError ("... in line N") for text that is not such a file, for an
// unknown class or property, a region with neither or both of Region and Picture, and
// a name used twice.
NamedRegions readNamedRegions(std::string_view text);

// True when name can name a region: an identifier (letter or '_', then letters, digits
// and '_').
bool isValidRegionName(std::string_view name);
