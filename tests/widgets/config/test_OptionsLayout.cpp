// The transceiver frames of the options dialog show all they hold, in the font Debian uses by
// default and in the Japanese one: no caption under a box, no box cut short, no comment line
// hidden.

#include "ConfigFixture.h"
#include "UOptions.h"
#include "uFrmTrcv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

namespace {

class OptionsLayoutTest : public ConfigFixture {
protected:
    OptionsLayoutTest() : Original(QApplication::font()) {
        QFile::remove(Folder.File("Transceiver.xml"));
        QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE), Folder.File("Transceiver.xml"));
    }
    ~OptionsLayoutTest() override { QApplication::setFont(Original); }
    const QFont Original;
};

QString Describe(const QWidget* control) {
    const QRect r = control->geometry();
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(control->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

void ExpectNothingClipped(TfrmTrcv* frame) {
    QGroupBox* group = frame->gbxTransceiver();
    EXPECT_TRUE(frame->parentWidget()->rect().contains(frame->geometry()))
        << Describe(frame).toStdString();
    EXPECT_TRUE(frame->rect().contains(group->geometry())) << Describe(group).toStdString();
    QList<QWidget*> shown;
    for (QWidget* control : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!control->isHidden())
            shown << control;
    for (QWidget* control : shown) {
        EXPECT_TRUE(group->contentsRect().contains(control->geometry()))
            << Describe(control).toStdString();
        if (qobject_cast<QPlainTextEdit*>(control))
            continue; // it scrolls; what it shows is checked below
        const QSize needs = control->sizeHint();
        EXPECT_GE(control->height(), needs.height()) << Describe(control).toStdString();
        // Boxes are as wide as designed; captions and the check box as wide as their text.
        if (qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control)) {
            EXPECT_GE(control->width(), needs.width()) << Describe(control).toStdString();
        }
        for (QWidget* other : shown)
            if (other != control && other->geometry().intersects(control->geometry()))
                ADD_FAILURE() << Describe(control).toStdString() << " overlaps "
                              << Describe(other).toStdString();
    }
}

TEST_F(OptionsLayoutTest, NothingIsClippedInTheCommonFonts) {
    for (const char* family : {"", "DejaVu Sans", "Noto Sans CJK JP"}) {
        QFont font = Original;
        if (*family)
            font.setFamily(QString::fromLatin1(family));
        QApplication::setFont(font);
        SCOPED_TRACE(QFontInfo(font).family().toStdString());

        TOptions dialog;
        ShowActive(&dialog);
        EXPECT_EQ(dialog.width(), 533);
        for (TfrmTrcv* frame : {dialog.FrmTrcv1(), dialog.FrmTrcv2()}) {
            SCOPED_TRACE(frame->objectName().toStdString());
            ExpectNothingClipped(frame);
        }
        EXPECT_LT(dialog.FrmTrcv1()->geometry().bottom(), dialog.FrmTrcv2()->y());

        // The comment lines of each shipped model show whole, without scrolling.
        TfrmTrcv* frame = dialog.FrmTrcv1();
        QTest::mouseClick(frame->cbxEnable(), Qt::LeftButton);
        Pick(frame->cmbMaker(), "YAESU");
        for (const char* model : {"FT-847", "FT-2000"}) {
            SCOPED_TRACE(model);
            Pick(frame->cmbModel(), QString::fromLatin1(model));
            QApplication::processEvents();
            ASSERT_TRUE(frame->memComment()->toPlainText().contains(QLatin1String(model)));
            EXPECT_EQ(frame->memComment()->verticalScrollBar()->maximum(), 0)
                << frame->memComment()->toPlainText().toStdString();
        }
    }
}

} // namespace
