#pragma once

// The room sheet: a printable record of how a room was set. A title block,
// then per equaliser channel its response plot on white and every value of
// the channel in display units; one section per preset.

#include "unit/PresetRecord.h"

#include "editor/Language.h"

#include <QDate>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

class QPainter;

struct SheetSection {
    QString slot; // the preset number ("U05", "F01") when known, else empty
    PresetRecord record = DefaultPreset();
    // The editor's band bypass switches by channel; files keep none.
    std::array<std::array<bool, 9>, 7> bypass {};
};

struct SheetInfo {
    QString source; // the room or file name
    QString unitVersion; // empty unless read from a unit
    QDate date;
    Language language = Language::English;
    QPageSize::PageSizeId page = QPageSize::A4;
    std::vector<SheetSection> sections;
};

class RoomSheet {
public:
    explicit RoomSheet(SheetInfo info);

    int PageCount() const { return static_cast<int>(pages.size()); }
    // In points.
    QSizeF PageSize() const;
    // On a painter whose units are points, the page's top left at 0, 0.
    void PaintPage(QPainter& painter, int page) const;
    // Where the response plots sit on a page, in points.
    std::vector<QRectF> PlotRects(int page) const;

private:
    enum class Part { Title, Channel };
    struct Item {
        Part part;
        int section;
        int channelTag;
        double top;
    };
    struct Page {
        std::vector<Item> items;
    };

    void LayOutPages();
    double ChannelHeight(int channelTag) const;
    void PaintTitle(QPainter& painter, const SheetSection& section, double top) const;
    void PaintChannel(
        QPainter& painter, const SheetSection& section, int channelTag, double top) const;
    void PaintFooter(QPainter& painter, int page) const;
    QString Text(int id) const;

    SheetInfo info;
    QString family;
    std::vector<Page> pages;
};

// The sheet as a PDF (fonts embedded) written over path in one piece; the
// reason on failure, else an empty text.
QString WriteRoomSheet(const QString& path, const RoomSheet& sheet);

// The CJK font the project installs, made known to the application once;
// the family to ask for, or empty when it is not installed.
QString SheetFontFamily();
