// The language's movie commands: no movies on this platform.
#pragma once

class StringValue;

void PLAYMOVIE(const StringValue& name);
void LOOPMOVIE(const StringValue& name);
// Prints the notice; 0.
double ReportMovieUnsupported();
