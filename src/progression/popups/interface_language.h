#pragma once
// The interface language as the popup manager switches it: the step that stores and installs one of the
// languages of progression/language_table.h.
//
// InstallLanguage(engine, code): an unknown code changes nothing (false, one warning line). A known one is
// stored in the preference "language", then its table "MultisourceXML/Multisource_" + suffix is read and
// installed as the UI toolkit's translation source (packages added from then on carry its strings).

namespace engine {
class Engine;
}

namespace Popvale {

struct Language;

bool InstallLanguage(engine::Engine& engine, int code);
// Reads the language's string table and installs it as the toolkit's translation source (nothing stored).
void InstallStringTable(engine::Engine& engine, const Language& language);

}  // namespace Popvale
