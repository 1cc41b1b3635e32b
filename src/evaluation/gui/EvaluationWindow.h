#pragma once
// The window "公司名称测算": a company name (or a bare name) in, the HTML rating
// report out, plus one tab per character of the name that shows the
// character's dictionary page from the content server. The rating runs on the
// window's background job; closing the window cancels it and waits for it.

#include <QWidget>
#include <cstddef>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QWebEngineView;

namespace corvane {

class AnchorLayout;
class BackgroundJob;
struct EvaluationOutcome;

// Character tabs after a run: one per character of the name, for the first this many.
inline constexpr std::size_t MostCharacterTabs = 300;

class EvaluationWindow : public QWidget {
    Q_OBJECT
public:
    // The report page is written into `programDirectory` (ends in "/").
    explicit EvaluationWindow(std::string programDirectory, QWidget* parent = nullptr);
    ~EvaluationWindow() override;

    // Fills the boxes and starts at once when the body is not empty, else puts the focus into the body box.
    // `sourceHtml` is the classics source of that body: the report shows it while the body box holds the body.
    void openWith(const std::string& prefix, const std::string& body, const std::string& suffix,
                  const std::string& sourceHtml = {});
    // "立刻测算 >>": checks the boxes, then starts.
    void evaluateAsAsked();
    bool isEvaluating() const;

signals:
    // The report and the character tabs of the latest run are shown.
    void evaluationShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void startEvaluation();
    void showOutcome(const EvaluationOutcome& outcome);
    void rebuildCharacterTabs(const EvaluationOutcome& outcome);
    void showTab(int index);
    void chooseBareName(bool bare);
    void showHintFor(QLineEdit* box);
    bool wholeNameChosen() const;
    void requireBox(QLineEdit* box, std::string_view message);

    QTabBar* m_tabs = nullptr;
    QWidget* m_tabPane = nullptr;
    QRadioButton* m_wholeName = nullptr;
    QRadioButton* m_bareName = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_body = nullptr;
    std::string m_sourceBody;
    std::string m_sourceHtml;
    QLineEdit* m_suffix = nullptr;
    QPushButton* m_evaluate = nullptr;
    QWebEngineView* m_report = nullptr;
    QLabel* m_hint = nullptr;
    QWebEngineView* m_dictionary = nullptr;
    AnchorLayout* m_anchors = nullptr;
    // One rating at a time; a new one cancels the one before.
    BackgroundJob* m_job = nullptr;
    const std::string m_programDirectory;
};

// Opens the window with the three GBK texts (body may be empty), or refills and
// brings forward the one already open; it deletes itself on close. The report
// page is written into `programDirectory`.
EvaluationWindow* openEvaluationWindow(const std::string& prefix, const std::string& body, const std::string& suffix,
                                       const std::string& programDirectory, QWidget* parent = nullptr,
                                       const std::string& sourceHtml = {});

}  // namespace corvane
