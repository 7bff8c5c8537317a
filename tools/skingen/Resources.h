// The program's own pictures for its fixed-look windows (login, options,
// song list, about, updater progress bar) and the two tray icons.
#pragma once

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

namespace skingen {

// Writes every picture into dir. Returns composed previews (background with
// its controls) for the contact sheet.
std::vector<std::pair<QString, QImage>> BuildResources(const QString& dir);

}  // namespace skingen
