#pragma once
// The core's texts are UTF-8; Qt's are UTF-16. The conversion happens at the
// window's edge, here.
#include <QString>

#include <string_view>

inline QString QtText(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
