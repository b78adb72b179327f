// Words and queries between the searches' bytes and the widgets' text. The
// lists hold UTF-8, or Latin-1 bytes from a list that is not UTF-8, and a
// query typed in the window goes to the searches as UTF-8.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "engine/letters.h"

namespace quorvel::finder {

inline QString TextOfBytes(std::string_view bytes) {
  const auto size = static_cast<qsizetype>(bytes.size());
  return IsUtf8(bytes) ? QString::fromUtf8(bytes.data(), size)
                       : QString::fromLatin1(bytes.data(), size);
}

inline std::string BytesOfText(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace quorvel::finder
