// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :shapes.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit shapes;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Circle = class;
  Label_ = class;

  Circle = class
    Radius: Double;
  end;

  [XmlTypeAttribute('Label')]
  Label_ = class
  end;




implementation

uses SysUtils;


end.
