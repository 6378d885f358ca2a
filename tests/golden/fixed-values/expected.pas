// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :settings.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit settings;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Settings = class;
  OnlyElementFixed = class;

  Settings = class
    Version: string;
    [XmlAttributeAttribute('mode')]
    mode: string;
    [XmlAttributeAttribute('level')]
    level: integer;
    [XmlAttributeAttribute('enabled')]
    enabled: Boolean;
    [XmlAttributeAttribute('ratio')]
    ratio: Extended;
    [XmlAttributeAttribute('plain')]
    plain: string;
    procedure AfterConstruction; override;
  end;

  OnlyElementFixed = class
    Kind: string;
  end;




implementation

uses SysUtils;

procedure Settings.AfterConstruction;
begin
  inherited;
  Version:= '2.0';
  mode:= 'fast';
  level:= 3;
  enabled:= true;
  ratio:= -0.5;
end;


end.
