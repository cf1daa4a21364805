#pragma once
// The text conversion and tag-case commands of the edit menu on the current
// document: the paste and selection conversions, today's date, the time,
// the relative path of a chosen file, tag case, and deleting the tag beside
// the caret. Markup goes in through TagPickupedPaste; the date, time and
// path go in plain, in the editor's insertion format.
#include <QObject>

#include "tags/TagConvert.h"

class THost;
class TRichEditVx;

class TTagConvertUi : public QObject {
  Q_OBJECT
 public:
  // A child of the host.
  explicit TTagConvertUi(THost& host);

  void EditConvPaste(tags::TConvMode mode);    // EditConvPaste1..3
  void EditConvSelText(tags::TConvMode mode);  // EditConvSelText1..3
  void EditInsertNowDate();
  void EditInsertNowTime();
  void EditInsertRelativePath();
  void EditUCase();
  void EditLCase();
  void EditDelNextTag();
  void EditDelBackTag();

 private:
  TRichEditVx* Editor() const;
  void InsertPlain(TRichEditVx* ed, const QString& text);
  void ConvertCase(bool toLower);
  void DeleteTag(bool toRight);

  THost& host_;
};

// Gives the conversion commands (declared with the tag commands) their
// work; the paste conversions follow the paste command's state. Attach
// after AttachTagInsertion.
TTagConvertUi* AttachTagConversion(THost& host);
