// Data-file names of the image commands, resolved in place.
#pragma once

class StringValue;

// The buffer of a name resolved in place holds this many characters.
inline constexpr unsigned kResolvedImageNameChars = 1024;

// Lets the general resolver turn the name into a path that opens, written
// over the caller's text (the length recounted). True when it resolved;
// otherwise the text is what the resolver left (the name, or empty).
bool ResolveImageNameInPlace(StringValue& name);
