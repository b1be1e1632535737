// Texts between the engine, which holds UTF-8 in std::string, and Qt.
#pragma once

#include <QString>
#include <string>

namespace t21 {

inline QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

inline std::string S(const QString& s) {
  return s.toStdString();
}

}  // namespace t21
