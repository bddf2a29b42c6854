// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TDlgPrivacyfilter : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgPrivacyfilter(QWidget* parent = nullptr);
};

extern TDlgPrivacyfilter* DlgPrivacyfilter;
