#pragma once

#include <QDialog>
#include <QList>

class InternetSettings;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWebEngineProfile;
class THistoryStore;

// "Internet选项": the home page, where words typed into the address box are looked up, how long the
// history keeps visits, clearing what the engine stored and the history, and the content options.
// The settings go to the Internet settings file when the dialog is confirmed; the content options
// run their own commands, so the menus stay in step.
class TInternetOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    TInternetOptionsDialog(InternetSettings &Settings, const QString &CurrentAddress,
                           QWebEngineProfile *Profile, THistoryStore *History,
                           const QList<QAction *> &ContentOptions, QWidget *parent);

    void accept() override;

private:
    QWidget *CreateHomePage(const QString &CurrentAddress);
    QWidget *CreateSearch();
    void ShowSearchAddress(int Choice);
    QWidget *CreateHistory();
    QWidget *CreateStoredData();
    // Whether the person agreed, asked with Caption and Question, to delete what cannot come back.
    bool AgreedToDelete(const QString &Caption, const QString &Question);
    QWidget *CreateContent();

    InternetSettings &m_settings;
    QWebEngineProfile *m_profile;
    THistoryStore *m_history;
    QList<QAction *> m_contentOptions;
    QList<QCheckBox *> m_contentBoxes;
    QLineEdit *m_homePage = nullptr;
    QComboBox *m_searchService = nullptr;
    QLineEdit *m_searchAddress = nullptr;
    QSpinBox *m_historyDays = nullptr;
    QLabel *m_cleared = nullptr;
};
