#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <QDialog>

class QListWidget;

// One explanation topic: an 80-character caption and the number of the
// explanation file it opens (84 bytes as the test dialogs keep them).
struct SExplanationTopic {
    static constexpr size_t kCaptionSize = 80;
    char caption[kCaptionSize] = {};
    int32_t number = 0;

    SExplanationTopic() = default;
    SExplanationTopic(std::string_view text, int32_t topicNumber);
    std::string Caption() const;
};
static_assert(sizeof(SExplanationTopic) == 84);

// The choice of one explanation among several (dialog 127, "Select Topic"):
// the topics' captions in list 1012 with the first selected; "Explain"
// (1183) opens the Diagnostics Help of the selected topic's number.
class CSelectTopicDlg : public QDialog {
public:
    static constexpr int IDD = 127;

    CSelectTopicDlg(QWidget* parent, std::span<const SExplanationTopic> topics);

    static int Run(QWidget* parent, std::span<const SExplanationTopic> topics);

private:
    void OnExplain();

    std::span<const SExplanationTopic> m_topics;
    QListWidget* m_list = nullptr;
};
