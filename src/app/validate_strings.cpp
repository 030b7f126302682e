#include "app/validate_strings.h"

#include <map>
#include <memory>
#include <string_view>

#include "app/validate_packages.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_package_desc.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_string_table.h"
#include "progression/language_table.h"

namespace app {

namespace {

using engine::ui::UiStringTable;
using Popvale::Language;

// The placeholders and link tags of a text, each with how often it occurs: the parts a translation must keep.
using Markup = std::map<std::string, int, std::less<>>;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the placeholder "{n}" or "{n:Dk}" at `at` (the forms the UI fills in), or 0.
size_t PlaceholderAt(std::string_view text, size_t at) {
  size_t i = at + 1;
  const size_t digits = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == digits || i - digits > 2) return 0;
  if (i + 1 < text.size() && text[i] == ':' && text[i + 1] == 'D') {
    i += 2;
    const size_t width = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == width) return 0;
  }
  return i < text.size() && text[i] == '}' ? i + 1 - at : 0;
}

Markup MarkupOf(std::string_view text) {
  Markup markup;
  for (size_t i = 0; i < text.size();) {
    size_t length = 0;
    if (text[i] == '{') {
      length = PlaceholderAt(text, i);
    } else if (text.substr(i).starts_with("<a ") || text.substr(i).starts_with("</a>")) {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) length = close + 1 - i;
    }
    if (length == 0) {
      ++i;
      continue;
    }
    ++markup[std::string(text.substr(i, length))];
    i += length;
  }
  return markup;
}

// "\"{2}\", \"{3}\"": the parts of `a` that occur more often there than in `b`.
std::string Surplus(const Markup& a, const Markup& b) {
  std::string out;
  for (const auto& [part, count] : a) {
    const auto found = b.find(part);
    if (found != b.end() && found->second >= count) continue;
    if (!out.empty()) out += ", ";
    out += '"' + part + '"';
  }
  return out;
}

std::string FileOf(const Language& language) { return Popvale::StringTableResource(language) + ".xml"; }

std::string At(const std::string& file, int line) { return line > 0 ? file + ":" + std::to_string(line) : file; }

void CheckNoneEmpty(const UiStringTable& table, const std::string& file, std::vector<std::string>& problems) {
  for (const auto& [id, text] : table.Strings()) {
    if (text.empty()) problems.push_back(At(file, table.LineOf(id)) + ": the string \"" + id + "\" is empty");
  }
}

// Reads one language's table; its problems are lines of the report. Null when the file cannot be read.
std::shared_ptr<UiStringTable> ReadTable(const engine::Resources& resources, const Language& language,
                                         std::vector<std::string>& problems) {
  const std::string name = Popvale::StringTableResource(language);
  const std::string file = FileOf(language);
  const engine::TextResource text = resources.ReadText(name);
  if (!text.ok) {
    const bool missing = !resources.Exists(name) && text.reason.starts_with("does not exist");
    problems.push_back(file + ": " + (missing ? std::string("missing") : text.reason) + " (the strings of " +
                       std::string(language.displayName) + ", language " + std::to_string(language.code) + ")");
    return nullptr;
  }
  auto table = UiStringTable::Parse(text.text, file);
  problems.insert(problems.end(), table->Problems().begin(), table->Problems().end());
  CheckNoneEmpty(*table, file, problems);
  if (table->Size() > 0 && table->Language() != language.suffix) {
    problems.push_back(file + ": the table says it holds the language \"" + table->Language() + "\", not \"" +
                       std::string(language.suffix) + "\"");
  }
  return table;
}

// The text a package carries for a tid and where: the format the code fills in, which English must match.
struct PackageText {
  std::string text;
  std::string place;
};
using PackageTexts = std::map<std::string, PackageText, std::less<>>;

// " lacks \"{0}\" and has \"{2}\"": how `have` differs from `want`; "" when they are the same.
std::string MarkupDifference(const Markup& want, const Markup& have) {
  if (want == have) return "";
  const std::string lacks = Surplus(want, have);
  const std::string extra = Surplus(have, want);
  std::string out;
  if (!lacks.empty()) out += " lacks " + lacks;
  if (!lacks.empty() && !extra.empty()) out += " and";
  if (!extra.empty()) out += " has " + extra;
  return out;
}

// English against the texts of the packages that carry its ids: the same placeholders and link tags.
void CompareWithPackages(const UiStringTable& english, const std::string& englishFile, const PackageTexts& texts,
                         std::vector<std::string>& problems) {
  for (const auto& [id, text] : english.Strings()) {
    const auto carried = texts.find(id);
    if (carried == texts.end()) continue;
    const std::string difference = MarkupDifference(MarkupOf(carried->second.text), MarkupOf(text));
    if (difference.empty()) continue;
    problems.push_back(At(englishFile, english.LineOf(id)) + ": the string \"" + id + "\"" + difference + ", unlike " +
                       carried->second.place);
  }
}

// One language against English: the same ids and the same markup in each string. Where English itself differs
// from the package text of an id (its own line says so), the language is held to the package text instead.
void CompareWithEnglish(const UiStringTable& english, const std::string& englishFile, const PackageTexts& texts,
                        const UiStringTable& table, const std::string& file, std::vector<std::string>& problems) {
  for (const auto& [id, text] : english.Strings()) {
    if (!table.Find(id)) {
      problems.push_back(file + ": no string \"" + id + "\" (" + At(englishFile, english.LineOf(id)) + " has it)");
    }
  }
  for (const auto& [id, text] : table.Strings()) {
    const std::string at = At(file, table.LineOf(id));
    const std::string* source = english.Find(id);
    if (!source) {
      problems.push_back(at + ": the string \"" + id + "\" is not in English (" + englishFile + ")");
      continue;
    }
    Markup want = MarkupOf(*source);
    std::string reference = "English";
    if (const auto carried = texts.find(id); carried != texts.end()) {
      Markup format = MarkupOf(carried->second.text);
      if (format != want) {
        want = std::move(format);
        reference = carried->second.place;
      }
    }
    const std::string difference = MarkupDifference(want, MarkupOf(text));
    if (!difference.empty())
      problems.push_back(at + ": the string \"" + id + "\"" + difference + ", unlike " + reference);
  }
}

// The first package text of each tid; an empty one leaves the format to the table.
void CollectTexts(const engine::ui::UiPackageDesc& package, const engine::ui::UiNodeDesc& node, PackageTexts& texts) {
  const std::string& text = node.title ? *node.title : node.text;
  if (!node.tid.empty() && !text.empty()) texts.emplace(node.tid, PackageText{text, At(package.file, node.line)});
  for (const auto& child : node.children) CollectTexts(package, child, texts);
}

void CheckTids(const engine::ui::UiPackageDesc& package, const engine::ui::UiNodeDesc& node,
               const UiStringTable& english, const std::string& englishFile, std::vector<std::string>& problems) {
  if (!node.tid.empty() && !english.Find(node.tid)) {
    problems.push_back(At(package.file, node.line) + ": the tid \"" + node.tid + "\" of \"" + node.name +
                       "\" is not in " + englishFile);
  }
  for (const auto& child : node.children) CheckTids(package, child, english, englishFile, problems);
}

// The package files as validate reads them, without their own lines: the package checks report those.
class QuietPackages {
 public:
  explicit QuietPackages(const engine::Resources& resources) : packages_(resources) {
    const engine::LogCapture quiet;
    for (const UiPackageFile& file : UiPackageFiles(resources)) {
      if (const engine::ui::UiPackageDesc* package = packages_.AddPackage(file.resource)) read_.push_back(package);
    }
  }
  const std::vector<const engine::ui::UiPackageDesc*>& Read() const { return read_; }

 private:
  engine::ui::UiPackages packages_;
  std::vector<const engine::ui::UiPackageDesc*> read_;
};

}  // namespace

int ValidateStrings(const engine::Resources& resources, std::vector<std::string>& problems) {
  std::map<int, std::shared_ptr<UiStringTable>> tables;
  for (const Language& language : Popvale::kLanguages) {
    if (auto table = ReadTable(resources, language, problems)) tables.emplace(language.code, std::move(table));
  }
  const Language& english = *Popvale::FindLanguage(Popvale::kEnglishLanguageCode);
  const auto englishTable = tables.find(english.code);
  // Without English strings there is nothing to hold the others to; their own lines say what is wrong.
  if (englishTable == tables.end() || englishTable->second->Size() == 0) return int(tables.size());
  const std::string englishFile = FileOf(english);
  const QuietPackages packages(resources);
  PackageTexts texts;
  for (const auto* package : packages.Read()) {
    for (const auto& item : package->items) CollectTexts(*package, item.root, texts);
  }
  CompareWithPackages(*englishTable->second, englishFile, texts, problems);
  for (const Language& language : Popvale::kLanguages) {
    const auto table = tables.find(language.code);
    // A table that reads no string at all has its one line already, not one per missing id.
    if (language.code == english.code || table == tables.end() || table->second->Size() == 0) continue;
    CompareWithEnglish(*englishTable->second, englishFile, texts, *table->second, FileOf(language), problems);
  }
  for (const auto* package : packages.Read()) {
    for (const auto& item : package->items)
      CheckTids(*package, item.root, *englishTable->second, englishFile, problems);
  }
  return int(tables.size());
}

}  // namespace app
