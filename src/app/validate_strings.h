#pragma once
// `popvale validate`'s check of the string tables: the table of every language of the language table
// (progression/language_table.h) exists and reads without problems and says its own language; every language
// holds exactly the ids English holds, no string is empty, and each has the same placeholders ("{0}",
// "{0:D2}") and link tags (`<a href='…'>`, "</a>") as its English string; each English string has those of the
// package text that carries its tid (the format the code fills in); every tid the UI packages carry is in
// English.

#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace app {

// Appends one line per problem ("MultisourceXML/Multisource_French.xml:12: ..." or, for what a file lacks,
// without a line); returns the string tables read.
int ValidateStrings(const engine::Resources& resources, std::vector<std::string>& problems);

}  // namespace app
