// The pages on small screens: what must fit without scrolling sideways, and
// where the plot and its band table must both be in sight.

#include "TfmMainFixture.h"

#include "ui/eq/LMyFFTDraw.h"
#include "ui/eq/TMyPEQHpLp.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>

namespace {

class TfmMainLayoutTest : public TfmMainFixture {
protected:
    // The page's scroll area, laid out at the window's present size.
    QScrollArea* ShowAt(const char* page, QSize size)
    {
        window->resize(size);
        ShowPage(page);
        // A resize comes back as events and each new direction asks for another
        // layout: let them all run, however busy the machine is.
        for (int round = 0; round < 10; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        auto* scroll = Find<QWidget>(QLatin1String(page))->findChild<QScrollArea*>();
        EXPECT_NE(scroll, nullptr) << page;
        return scroll;
    }

    // Wholly inside the scroll area's view as it stands.
    static bool InSight(const QScrollArea* scroll, const QWidget* widget)
    {
        const QRect shown(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
        return scroll->viewport()->rect().contains(shown);
    }
};

constexpr const char* kPages[]
    = { "tsPreset", "tsMic", "tsMusic", "tsMain", "tsCenter", "tsSubwoofer", "tsEffect" };

TEST_F(TfmMainLayoutTest, NoPageScrollsSidewaysAt1024By768InEveryLanguage)
{
    for (const char* language :
        { "LanguageTraditional", "LanguageEnglish", "LanguageSimplified" }) {
        Find<QAction>(QLatin1String(language))->trigger();
        SCOPED_TRACE(language);
        for (const char* page : kPages) {
            QScrollArea* scroll = ShowAt(page, QSize(1024, 768));
            ASSERT_NE(scroll, nullptr);
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << page;
            EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << page;
        }
    }
}

TEST_F(TfmMainLayoutTest, MicAndMusicShowThePlotBesideTheBandTableAt1280By800)
{
    const struct {
        const char* page;
        const char* plot;
        const char* peq;
    } pages[] = {
        { "tsMic", "fftInADraw", "peqInAPeq" },
        { "tsMusic", "fftInBDraw", "peqInBPeq" },
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        QScrollArea* scroll = ShowAt(p.page, QSize(1280, 800));
        ASSERT_NE(scroll, nullptr);
        const auto* plot = Find<LMyFFTDraw>(QLatin1String(p.plot));
        const auto* peq = Find<TMyPEQHpLp>(QLatin1String(p.peq));
        EXPECT_TRUE(InSight(scroll, plot));
        EXPECT_TRUE(InSight(scroll, peq));
        // Beside it, not under it, and wide enough to read.
        EXPECT_LE(plot->geometry().right(), peq->geometry().left());
        EXPECT_GE(plot->width(), 600);
    }
    // A narrow window puts the table back under the plot.
    ShowAt("tsMic", QSize(700, 800));
    const auto* plot = Find<LMyFFTDraw>(QStringLiteral("fftInADraw"));
    const auto* peq = Find<TMyPEQHpLp>(QStringLiteral("peqInAPeq"));
    EXPECT_LE(plot->geometry().bottom(), peq->geometry().top());
}

} // namespace
