#pragma once

// The README's pictures, made from the running editor: the Gain page, the
// microphone page with a shaped curve, the level meter and a room sheet
// page, as PNG files in a folder.

#include <QString>

#include <functional>

class TfmMain;

// Connects to port, shapes the microphone curve, then saves each picture.
// done gets the first failure's text, or an empty text when all were saved.
void TakeScreenshots(
    TfmMain& window, const QString& port, const QString& folder, std::function<void(QString)> done);
