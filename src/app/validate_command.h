#pragma once
// `popvale validate`: reads every level text, table, UI package, string table and skeleton in an assets folder,
// builds each level's board headless, checks the packages against the names the code asks for and the string
// tables against English, and lists every problem as one line "file: what is wrong".

#include <string>
#include <vector>

namespace app {

struct ValidationReport {
  std::vector<std::string> problems;
  int levelsChecked = 0;
  int tablesChecked = 0;
  int skeletonsChecked = 0;
  int packagesChecked = 0;
  int stringTablesChecked = 0;
  bool ok() const { return problems.empty(); }
};

// Never throws and never crashes, whatever the files hold.
ValidationReport ValidateAssets(const std::string& assetsDir);

// Prints the report (problems on stdout, a summary line after them); 0 when all is well, 1 otherwise.
int RunValidate(const std::string& assetsDir);

}  // namespace app
