#pragma once

// The equaliser side of the main window: places a response plot and a PEQ
// group on each equaliser page, handles the groups' changes and the editing
// of markers on the plots, and rebuilds the pages' curves in the refresh.

#include "eq/Plot.h"
#include "unit/ChannelIndex.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class LMyFFTDraw;
class LUnitControl;
class QSlider;
class TMyPEQHpLp;

class EqEditor : public QObject {
    Q_OBJECT

public:
    // What the editor needs from its window. The store is asked for on
    // every use, so the window may switch stores.
    struct Host {
        std::function<LUnitControl&()> unit;
        // The page's response calculator, or null (the aux page has none).
        std::function<Plot*(int channelTag)> plotOf;
        // The fader of a page's cut, or null where the page has none.
        std::function<QSlider*(int channelTag, CutSide side)> cutFader;
    };

    // Controls are looked up by name below `window`, which also owns this.
    EqEditor(QWidget* window, Host host);

    // Puts fft<Part>Draw above peq<Part>Peq into place's box layout (one is
    // made when it has none), with the page's ranges and band count, and
    // wires both up.
    void BuildPage(QWidget* place, int channelTag);
    // For controls made elsewhere: the handlers, and the page's calculator
    // drawing on this plot.
    void Attach(LMyFFTDraw* plot);
    void Attach(TMyPEQHpLp* group);

    void peqInAPeqChange(TMyPEQHpLp* sender);
    void fftInADrawMouseDown(
        LMyFFTDraw* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void fftInADrawMouseMove(LMyFFTDraw* sender, Qt::KeyboardModifiers shift, int x, int y);
    void fftInADrawMouseUp(
        LMyFFTDraw* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The grabbed marker's slot, -1 when none.
    int DragSlot() const { return dragSlot; }

    // Screen refresh. RefreshPeqGroup shows a page's bands from the store,
    // bypass off, with the group's signals blocked: no change handling runs
    // and nothing is stored or sent. The curve refreshes rebuild a page's
    // slots from the store's records (a band's bypass, which only the group
    // holds, from its box).
    void RefreshPeqGroup(int channelTag);
    void RefreshPeqCurves(LMyFFTDraw* plot);
    void RefreshLowCut(LMyFFTDraw* plot);
    void RefreshHighCut(LMyFFTDraw* plot);
    // Every page's curves, in the order the processor's channels are shown.
    void RedrawResponsePlots();

    static int PeqBandCount(int channelTag);
    static QString PlotName(int channelTag);
    static QString PeqName(int channelTag);

private:
    struct Page {
        int tag = 0;
        LMyFFTDraw* draw = nullptr;
        TMyPEQHpLp* group = nullptr;
        Plot* plot = nullptr;
    };

    bool FindPage(LMyFFTDraw* draw, Page& page);
    void Hover(const Page& page, int x, int y);
    void DragBand(const Page& page, int x, int y);
    void DragCut(const Page& page, CutSide side, int x, int y);
    // What the drag has set, beside the cursor: the band table may be out of sight.
    void ShowReadOut(LMyFFTDraw* draw, const QString& text, int x, int y);
    void HideReadOut(LMyFFTDraw* draw);
    int CutFaderPosition(int channelTag, CutSide side, int index);
    void RefreshCut(LMyFFTDraw* plot, CutSide side);
    LUnitControl& Unit() { return host.unit(); }

    template <class T> T* Find(const QString& name);

    QWidget* window;
    Host host;
    int dragSlot = -1;
    QHash<QString, QPointer<QObject>> found;
};
