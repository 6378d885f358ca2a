// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :service.wsdl
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit service;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  NowField = class;
  NowResponseField = class;

  NowField = class
  end;

  NowResponseField = class
    Time: TDateTime;
  end;




implementation

uses SysUtils;


end.
