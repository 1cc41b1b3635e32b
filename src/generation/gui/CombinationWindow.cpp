#include "generation/gui/CombinationWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "generation/CombinationMode.h"
#include "generation/GenerationTexts.h"
#include "gui/MessageBoxes.h"
#include "gui/QtText.h"

namespace corvane {

CombinationWindow::CombinationWindow(std::string directory, QWidget* parent)
    : QDialog(parent), m_directory(std::move(directory))
{
    setModal(true);
    setWindowTitle(toQString(generation::kCombinationTitle));

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    auto* instruction = new QLabel(toQString(generation::kCombinationInstruction), this);
    auto* labelRow = new QHBoxLayout;
    labelRow->addWidget(icon);
    labelRow->addWidget(instruction, 1);

    m_editor = new QPlainTextEdit(this);
    m_editor->setPlainText(toQString(initialCombinationText(m_directory)));

    m_ok = new QPushButton(toQString(generation::kCombinationOk), this);
    m_cancel = new QPushButton(toQString(generation::kCombinationCancel), this);
    m_ok->setDefault(false);
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(labelRow);
    layout->addWidget(m_editor, 1);
    layout->addLayout(buttons);
    resize(460, 260);

    connect(m_ok, &QPushButton::clicked, this, &CombinationWindow::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_editor->setFocus();
}

void CombinationWindow::confirm()
{
    // The edit box separates lines with LF; the cleaning removes CR LF breaks.
    QString text = m_editor->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    CombinationConfirmation confirmation = confirmCombination(toGbk(text), m_directory);
    m_editor->setPlainText(toQString(confirmation.extraction.cleanedText));
    if (!confirmation.refusal.empty()) {
        showNotice(this, confirmation.refusal);
        return;
    }
    emit runRequested(confirmation.extraction.characters);
    accept();
}

}  // namespace corvane
