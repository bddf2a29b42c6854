#include "reports/forms/frm_preview.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/forms/frm_vensters.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_voorbeeld.h"

std::function<void(uint32_t)> TFrmPreview::GaNaarPersoon;

int64_t JumpPersoon(const std::string& href) {
  const size_t plek = href.find("[JUMP]");
  if (plek == std::string::npos) return -1;
  size_t i = plek + 6;
  while (i < href.size() && href[i] == ' ') ++i;
  bool min = false;
  if (i < href.size() && (href[i] == '-' || href[i] == '+')) min = href[i++] == '-';
  int64_t getal = 0;
  while (i < href.size() && std::isdigit(static_cast<unsigned char>(href[i])) != 0 &&
         getal < 0xFFFFFFFFLL) {
    getal = getal * 10 + (href[i++] - '0');
  }
  return min ? 0 : getal;
}

TFrmPreview::TFrmPreview(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("FrmPreview"));
  setWindowTitle(QStringLiteral("Preview"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* lagen = new QVBoxLayout(this);
  lagen->setContentsMargins(0, 0, 0, 0);
  browser_ = new HtmlVoorbeeld(this);
  browser_->setObjectName(QStringLiteral("Browser"));
  lagen->addWidget(browser_);
  browser_->OnLinkClick = [this](const std::string& href) { VolgLink(href); };
}

TFrmPreview::~TFrmPreview() {
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
}

void TFrmPreview::ShowFile(const std::string& path, const std::string& extensie, bool wisMap, bool,
                           bool) {
  (void)extensie;
  const std::filesystem::path pad(path);
  map_ = pad.parent_path().string();
  bestand_ = pad.filename().string();
  wis_map_ = wisMap;
  setWindowTitle(QString::fromStdString(path));
  browser_->Navigate(path);
}

bool TFrmPreview::VolgLink(const std::string& href) {
  const int64_t id = JumpPersoon(href);
  if (id < 0) return false;
  if (GaNaarPersoon) GaNaarPersoon(static_cast<uint32_t>(id));
  return true;
}

void TFrmPreview::showEvent(QShowEvent* event) {
  if (!aangemeld_) {
    TranslateControl(this);
    const int32_t* p = Configuratie.Voorkeur.PreviewVenster;
    resize(p[2] > 0 ? p[2] : 500, p[3] > 0 ? p[3] : 400);
    if (p[2] > 0 && p[3] > 0) move(p[1], p[0]);
    if (FrmVensters != nullptr) FrmVensters->AddVenster(this, vensterSoort);
    aangemeld_ = true;
  }
  QWidget::showEvent(event);
}

void TFrmPreview::closeEvent(QCloseEvent* event) {
  int32_t* p = Configuratie.Voorkeur.PreviewVenster;
  p[0] = y();
  p[1] = x();
  p[2] = width();
  p[3] = height();
  TranslateControlBack(this);
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  aangemeld_ = false;
  if (wis_map_ && !map_.empty()) {
    std::error_code fout;
    for (const auto& e : std::filesystem::directory_iterator(map_, fout)) {
      if (e.is_regular_file(fout)) std::filesystem::remove(e.path(), fout);
    }
    std::filesystem::remove(map_, fout);  // a sub-folder keeps it
  }
  QWidget::closeEvent(event);
}
