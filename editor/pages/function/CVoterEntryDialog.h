#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

class CAniVotedListEntry;
class CQelMap;
class QComboBox;
class QLineEdit;

// "Add Voter Info.": one row of a voted display's voter table, a voter
// channel and voter port (1 to 8) and the channel to select. The pair of
// voter channel and port must be unique in the table; the row being edited
// is not its own duplicate.
class CVoterEntryDialog : public QDialog {
public:
    static constexpr int kTemplateId = 8208;

    CVoterEntryDialog(const CAniVotedListEntry* entry,
                      const std::vector<std::unique_ptr<CAniVotedListEntry>>* list, const CQelMap* map,
                      QWidget* parent);

    void accept() override;

    std::string m_strSelectChannel;
    std::string m_strVoterChannel;
    long m_nPort = 1;

private:
    const CAniVotedListEntry* m_pEntry;
    const std::vector<std::unique_ptr<CAniVotedListEntry>>* m_pList;
    QComboBox* m_voterChannel;
    QComboBox* m_selectChannel;
    QLineEdit* m_port;
};
