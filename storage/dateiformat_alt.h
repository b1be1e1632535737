// The table of the two older folder formats: the files a project folder of
// version 1 (".TRE") or version 2 (".MOD") holds, one per project table.
// The codes are the files' names as those versions wrote them (version 1:
// base + "." + code, version 2: base + "_" + code + ".xml"); the program
// reads them only.
#pragma once

#include <span>
#include <string_view>

namespace t21 {

struct TAltDatei {
  std::string_view Code;     // "KEZ"
  std::string_view Tabelle;  // the project table it fills, "CDSKEZ"
  // A folder of the version may lack the file (the version had no such
  // table yet, or wrote it only when it held records).
  bool FehltInVersion1, FehltInVersion2;
  // Version 1 kept the file without anything the program takes from it.
  bool UebergehtVersion1;
};

// Every file, in the order the data module holds its tables (the order of
// the defaults file ".DEF").
std::span<const TAltDatei> AltformatDateien();
// The entry of a code, or nullptr.
const TAltDatei* AltformatDatei(std::string_view code);

}  // namespace t21
