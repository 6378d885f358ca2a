// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :vtSOAPClient.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit vtSOAPClient_;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Client = class;

  Client = class
    Name: string;
  end;




implementation

uses SysUtils;


end.
