#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QDialog>

class QListWidget;

// The choice of one checked CAM audio path to explain (dialog 507, "CAM
// Explain Select"): the paths' captions in list 1004; OK takes the chosen
// row's page and refuses without one.
class CCamExplainSelectDlg : public QDialog {
public:
    static constexpr int IDD = 507;

    // The rows: caption and page.
    CCamExplainSelectDlg(QWidget* parent, std::vector<std::pair<std::string, std::string>> rows);

    // The chosen page; empty on Cancel.
    static std::string Run(QWidget* parent, std::vector<std::pair<std::string, std::string>> rows);

    const std::string& Page() const { return m_page; }

    void accept() override;

private:
    std::vector<std::pair<std::string, std::string>> m_rows;
    QListWidget* m_list = nullptr;
    std::string m_page;
};
