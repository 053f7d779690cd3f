#pragma once

#include <QDialog>

// The about box: the program's icon, name and version, and the maker's web address.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    static constexpr auto MakerAddress = "https://korvani.example/";

    explicit TAboutBox(QWidget *parent = nullptr);
};
