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
  TransferField = class;
  TransferResponseField = class;
  SessionField = class;
  ReceiptField = class;
  UploadField = class;
  UploadResponseField = class;

  TransferField = class
    From: string;
    [XmlElementAttribute('To')]
    To_: string;
    Amount: Extended;
  end;

  TransferResponseField = class
    Id: string;
    Done: Boolean;
  end;

  SessionField = class
    Token: string;
  end;

  ReceiptField = class
    Number: Int64;
  end;

  UploadField = class
    Name: string;
  end;

  UploadResponseField = class
    Size: Int64;
  end;

  // ************************************************************************ //
  // Namespace : urn:bank
  // binding   : BankSoap
  // service   : Bank
  // port      : BankSoap
  // URL       : http://example.com/bank
  // ************************************************************************ //
  BankSoap = interface(IInvokable)
  ['{C5E909B2-EB6C-50CF-AB0C-59A87FD3BF72}']
    [SoapHeaderAttribute('Receipt',ReceiptField)]
    [SoapHeaderAttribute('Session',SessionField)]
    function Transfer(Transfer: TransferField): TransferResponseField; stdcall;
    [SoapHeaderAttribute('Session',SessionField)]
    function Upload(Name: string): UploadResponseField; stdcall;
    function GetHeader_Session : SessionField; stdcall;
    procedure SetHeader_Session(Value : SessionField); stdcall;
    property Session: SessionField read GetHeader_Session write SetHeader_Session;
    function GetHeader_Receipt : ReceiptField; stdcall;
    procedure SetHeader_Receipt(Value : ReceiptField); stdcall;
    property Receipt: ReceiptField read GetHeader_Receipt write SetHeader_Receipt;
  end;

function GetBankSoap(Addr: string; VTSERVICE: TvtService): BankSoap;


implementation

uses SysUtils;

function GetBankSoap(Addr: string; VTSERVICE: TvtService): BankSoap;
const
  defURL  = 'http://example.com/bank';
  defSvc  = 'Bank';
  defPrt  = 'BankSoap';
  defNS   = 'urn:bank';
var
  Service : TvtService;
begin
  Result := nil;
  if (Addr = '') then Addr := defURL;
  if VTSERVICE = nil then 
    Service:= TvtService.Create(nil)
  else
    Service := VTSERVICE;

  Service.URL:= Addr;
  Service.ElementForm:=sfQualified;
  Service.WSAddressing.Enabled:=False;
  Service.RegisterInterface( TypeInfo(BankSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:bank/%OperationName%');
  Service.RegisterSoapHeaderMethod('Session'); 
  Service.RegisterSoapHeaderMethod('Receipt'); 

  Result := (Service as BankSoap);
end;


end.
