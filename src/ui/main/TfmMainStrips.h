#pragma once

// The page tables of the main window: which strips each page holds, in the
// order they stand, and the controls outside the strips that the refresh
// shows.

#include "ui/main/TfmMain.h"

struct TfmMain::Strips {
    static Rows<GainColumn> Gain();
    static Rows<StripRow> Mic();
    static Rows<StripRow> MusicInput(); // level, limit and low cut
    static Rows<StripRow> MusicSources();
    static Rows<StripRow> MainOutput();
    static Rows<StripRow> CenterBalance();
    static Rows<StripRow> CenterOutput();
    static Rows<StripRow> WooferCuts();
    static Rows<StripRow> WooferLevel();
    static Rows<StripRow> WooferAgc();
    static Rows<StripRow> WooferOutput();
    static Rows<StripRow> Aux();
    static Rows<StripRow> EffectProcess();
    static Rows<StripRow> Echo();
    static Rows<StripRow> Reverb();
    static Rows<StripRow> Stereo();
    // Threshold, attack, release and ratio of an output's compressor.
    static Rows<StripRow> Compressor(int tag);
    static Rows<ShownRow> BeyondStrips();

    // The strip a control or a box belongs to; null for none.
    static const StripRow* Of(const QString& name);
    // The strip of a channel's low cut or high cut; null where it has none.
    static const StripRow* Cut(int tag, CutSide side);
    // A Gain-page copy's strip for the page's own, and the other way round;
    // null where there is none.
    static const StripRow* Partner(const StripRow& strip);
};
